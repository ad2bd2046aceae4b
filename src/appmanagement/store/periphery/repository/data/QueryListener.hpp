#pragma once

namespace tarvo::appmanagement {

// Told that the rows of a query may have changed. Called on the thread that wrote, after the
// write (or its transaction) completed.
class QueryListener {
  public:
    virtual ~QueryListener() = default;
    virtual void queryResultsChanged() = 0;
};

}  // namespace tarvo::appmanagement
