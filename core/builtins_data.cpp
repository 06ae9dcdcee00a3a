// builtins_data.cpp - the synchronize and QueryDataFile built-ins.
#include "core/arguments.h"
#include "core/builtins.h"
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "platform/kernel.hpp"

#include <cstdlib>

namespace query {

CQL_Value builtinSynchronize() {
    if (ResultView shown = currentResultView()) shown.ops->show(shown.view);
    QueryMessage_Show();
    cql_valueUnion = 0;
    return 0;
}

// The data file's path, or the undefined string when no data directory is set
// or the name is undefined. An undefined name is reported as an argument
// error, but the stop is caught here: the run goes on. A name without a data
// directory is warned of, so that the failure of whatever then reads the
// undefined path has its cause beside it.
CQL_Value builtinQueryDataFile(CQL_Expr *nameExpr) {
    Argument name(nameExpr);
    CQL_Value result = CQL_stringType->nullValue();
    {
        kernel::Frame frame;
        try {
            if (name.undefined()) argumentError("query:CqlArgUndef");
            if (!Query_GetDataDirectory()) warning("query:CqlNoDataDir", {"QueryDataFile", name.string()});
            result = CQL_FromPtr(Query_DataFile(name.string()));
        } catch (const kernel::Exception &e) {
            frame.caught(e);
            result = CQL_stringType->nullValue();
        }
    }
    cql_valueUnion = result;
    return result;
}

} // namespace query
