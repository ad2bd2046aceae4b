#pragma once

#include <string>

#include "platform/ui/View.hpp"

namespace tarvo::platform::ui {

enum class TextAlignment { Natural, Left, Center, Right };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// A text of one or more lines. Its intrinsic size is its text's.
class Label : public View {
  public:
    std::string_view kindName() const override { return "Label"; }

    std::string text;
    Font font = Font::system(17.0);
    Color textColor = Color::black();
    TextAlignment textAlignment = TextAlignment::Natural;
    // 0: as many lines as the text needs.
    int numberOfLines = 1;
    LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
    bool adjustsFontSizeToFitWidth = false;
    // The smallest size a shrinking font may take; 0 for the platform's own limit.
    double minimumFontSize = 0.0;
    bool highlighted = false;

    IntrinsicSize intrinsicContentSize(const TextMeasurer& measurer) const override;
};

}  // namespace tarvo::platform::ui
