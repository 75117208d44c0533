#include "win/pfu.h"

#include "common/mm.h"
#include "common/report.h"

namespace {
constexpr char kModule[] = "..\\win\\pfu";
}  // namespace

pfu_set* function_tables = nullptr;

pfu_set* pfu_create()
{
    auto* set = static_cast<pfu_set*>(MM_CALLOC(1, sizeof(pfu_set)));
    if (!set) report_out_of_memory();
    return set;
}

void pfu_destroy(pfu_set** set)
{
    if (!set || !*set) {
        REPORT_FAULT(kModule);
        return;
    }
    MM_FREE(*set);
    *set = nullptr;
}
