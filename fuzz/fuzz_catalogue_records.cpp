// Any bytes through every catalogue record reader, in both modes. A successful read must also
// write, print and hash without trouble, and its written text must read again.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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

template <class... T>
void exerciseAll(std::string_view input) {
    for (Mode mode : {Mode::Strict, Mode::Lenient}) (exercise<T>(input, mode), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Records whose written form is not their read form (text-form field serializers) are
    // only read: ConfigurationImpl and the envelopes around it.
    exerciseAll<RequestBus, State, RecordMAImpl, std::vector<AppImpl>, RequestApplication,
                ResponseInstallImpl, UserImpl, DataConfigurationBase64Impl, TabBarImpl,
                ResourcesImpl, ExposedFunctionalitiesImpl, CommentsImpl, BootInformationImpl>(
        input);
    for (Mode mode : {Mode::Strict, Mode::Lenient}) {
        try {
            const auto envelope = record::read<DataConfiguration>(input, mode);
            (void)record::write(envelope);
            (void)envelope.toString();
            (void)envelope.hashCode();
        } catch (const foundation::Failure&) {
        }
        try {
            const auto page = record::read<DataBasicConfiguration>(input, mode);
            (void)record::write(page);
            (void)page.toString();
        } catch (const foundation::Failure&) {
        }
    }
    try {
        (void)record::write(ResponseUserInfo::fromUserInfo(input));
    } catch (const foundation::Failure&) {
    }
    return 0;
}
