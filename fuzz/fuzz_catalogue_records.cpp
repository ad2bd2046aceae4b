// Any bytes through a catalogue record reader, in either mode (the first byte picks which). A
// successful read must also write, print and hash without trouble, and its written text must
// read again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "RecordRoundTrip.hpp"
#include "appmanagement/model/adapter/AppImpl.hpp"
#include "appmanagement/model/adapter/BootInformationImpl.hpp"
#include "appmanagement/model/adapter/DataBasicConfiguration.hpp"
#include "appmanagement/model/adapter/DataConfiguration.hpp"
#include "appmanagement/model/adapter/DataConfigurationBase64Impl.hpp"
#include "appmanagement/model/adapter/RecordMAImpl.hpp"
#include "appmanagement/model/adapter/RequestApplication.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "appmanagement/model/adapter/ResponseInstallImpl.hpp"
#include "appmanagement/model/adapter/ResponseUserInfo.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "appmanagement/model/adapter/UserImpl.hpp"

using namespace tarvo;
using namespace tarvo::appmanagement;
using foundation::record::Mode;

namespace {

template <class T>
void exercise(std::string_view input, Mode mode) {
    try {
        const T value = record::read<T>(input, mode);
        const std::string json = record::write(value);
        (void)record::text(value);
        (void)record::hash(value);
        (void)record::read<T>(json, Mode::Lenient);
    } catch (const foundation::Failure&) {
    }
}

// Records whose written form is not their read form (text-form field serializers) are only
// read: ConfigurationImpl and the envelopes around it.
void dataConfiguration(std::string_view input, Mode mode) {
    try {
        const auto envelope = record::read<DataConfiguration>(input, mode);
        (void)record::write(envelope);
        (void)envelope.toString();
        (void)envelope.hashCode();
    } catch (const foundation::Failure&) {
    }
}

void basicConfiguration(std::string_view input, Mode mode) {
    try {
        const auto page = record::read<DataBasicConfiguration>(input, mode);
        (void)record::write(page);
        (void)page.toString();
    } catch (const foundation::Failure&) {
    }
}

void userInfo(std::string_view input, Mode) {
    try {
        (void)record::write(ResponseUserInfo::fromUserInfo(input));
    } catch (const foundation::Failure&) {
    }
}

constexpr std::array<fuzzing::Reader, 16> kReaders = {
    exercise<RequestBus>, exercise<State>, exercise<RecordMAImpl>, exercise<std::vector<AppImpl>>,
    exercise<RequestApplication>, exercise<ResponseInstallImpl>, exercise<UserImpl>,
    exercise<DataConfigurationBase64Impl>, exercise<TabBarImpl>, exercise<ResourcesImpl>,
    exercise<ExposedFunctionalitiesImpl>, exercise<CommentsImpl>, exercise<BootInformationImpl>,
    dataConfiguration, basicConfiguration, userInfo,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::readWithOne(std::string_view(reinterpret_cast<const char*>(data), size), kReaders);
    return 0;
}
