// The page's payment operations; the balance query is a stub that answers itself.
#include "minimalviewframe/configuration/JavascriptInjector.hpp"

#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

using platform::printLine;

}  // namespace

void JavascriptInjector::payment(const std::string& transactionId, const std::string& amount,
                                 const Text& reference, const Text& refNumber,
                                 const Text& paymentConcept, const std::string& merchantId,
                                 const std::string& operationId) {
    // The amount stays text all the way, so no rounding or number format comes into play here. The
    // three Text arguments sit next to each other and depend on order alone.
    busOperation("---payment nativo---", operationId, [&] {
        return Factory::payment(transactionId, amount, reference, refNumber, paymentConcept,
                                merchantId);
    });
}

void JavascriptInjector::paymentService(const std::string& args, const std::string& operationId) {
    // `args` is the page's argument text, unparsed. The operationId is given both to busOperation,
    // for the answer, and to the factory, which does not use it.
    busOperation("---paymentService nativo---", operationId,
                 [&] { return Factory::paymentService(args, operationId); });
}

void JavascriptInjector::getQueryBalance(const std::string& first, const std::string& second,
                                         const std::string& operationId) {
    printLine("---getQueryBalance nativo---");
    printLine("+++++++++datos que vienen++++++++++++");
    printLine("{}", first);
    printLine("{}", second);
    printLine("{}", operationId);
    printLine("+++++++++fin datos que vienen++++++++++++");
    // The reply is fixed and goes out before this method returns. Neither the factory nor the bus
    // is involved, and the arguments don't influence it.
    executeReturnOperationSuccess(operationId, std::string(R"({"status":"Ok"})"));
}

}  // namespace tarvo::minimalviewframe
