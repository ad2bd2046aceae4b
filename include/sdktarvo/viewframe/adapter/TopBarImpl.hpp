#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/ObjectIdentity.hpp"
#include "sdktarvo/foundation/RecordSerializer.hpp"

namespace tarvo::viewframe {

// The look of a frame's native top bar: colour tokens for its background and its texts
// ("RGBA(r, g, b, a)/#rrggbb"), and the title shown when the configuration has no logo. The
// members are its read/write properties, every one optional in JSON and "" when absent.
// A plain object, not a value: it equals only itself, its hash is its identity number and its
// text is the generic object text (class name, "@", the number in hexadecimal). A copy is a
// new object. One thread at a time.
class SDKT_EXPORT TopBarImpl : public foundation::IdentityTag {
  public:
    TopBarImpl() = default;
    explicit TopBarImpl(std::string backgroundColor, std::string textStyle = {},
                        std::string titleText = {})
        : backgroundColor(std::move(backgroundColor)),
          textStyle(std::move(textStyle)),
          titleText(std::move(titleText)) {}

    std::string backgroundColor;
    std::string textStyle;
    std::string titleText;

    bool operator==(const TopBarImpl& other) const { return this == &other; }
    std::uint32_t identityNumber() const { return identity_.number(); }
    std::int32_t hashCode() const { return static_cast<std::int32_t>(identity_.number()); }
    std::string toString() const;

    // The field table of the record mechanism; defined where the mechanism is used.
    static constexpr auto fields();

  private:
    foundation::ObjectIdentity identity_;
};

// The top bar as the host and the frame's readers meet it: its members are the properties.
using TopBar = TopBarImpl;
using TopBarImplCompanion = foundation::RecordCompanion<TopBarImpl>;

}  // namespace tarvo::viewframe

extern template class tarvo::foundation::RecordSerializer<tarvo::viewframe::TopBarImpl>;
extern template class tarvo::foundation::RecordCompanion<tarvo::viewframe::TopBarImpl>;
