#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include "sdktarvo/Export.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/ApplicationQueries.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/RecordMAQueries.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/StateQueries.hpp"
#include "sdktarvo/appmanagement/store/periphery/repository/data/Transacter.hpp"

namespace tarvo::appmanagement {

// The catalogue database that DBHelper::createDb opens: its three query groups over one pair
// of connections, each made once with it and living as long as it. A query object keeps the
// connections open, so it may outlive the Database it came from.
//
// The changes a listener is told of are those of the file, not of one Database: a write
// through any Database over the same file in this process (the library's own among them)
// tells the listeners of query objects of every other one.
class SDKT_EXPORT Database : public Transacter {
  public:
    using Transacter::Transacter;

    virtual ApplicationQueries& applicationQueries() const = 0;
    virtual RecordMAQueries& recordMAQueries() const = 0;
    virtual StateQueries& stateQueries() const = 0;
};

}  // namespace tarvo::appmanagement
