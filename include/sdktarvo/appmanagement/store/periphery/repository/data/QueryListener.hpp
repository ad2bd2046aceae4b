#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include "sdktarvo/Export.hpp"

namespace tarvo::appmanagement {

// Told that the rows of a query object may have changed: after every write to its table made
// in this process through any Database over the same file, on the thread that wrote, once the
// statement (or the transaction around it) has committed. A call that throws is caught and
// written as one line; the other listeners are still told.
class SDKT_EXPORT QueryListener {
  public:
    virtual ~QueryListener() = default;
    virtual void queryResultsChanged() = 0;
};

}  // namespace tarvo::appmanagement
