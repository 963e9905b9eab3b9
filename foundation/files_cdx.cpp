// Kept apart from the other file helpers: only this one needs the table
// layer.
#include "foundation/files.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"

namespace tarvo {

void CHANGETOCDX(const paths::Path& source, const paths::Path& target) {
    const paths::Path from = paths::resolve(source);
    dbf::Table src;
    if (!src.open(from, dbf::Share::Shared, dbf::Access::ReadOnly)) return;
    const std::vector<dbf::FieldDef> fields = src.structure();
    // The source stays open while the target is created: when both name the
    // same file, the table layer then refuses to create it anew instead of
    // emptying the records that are still to be appended.
    const paths::Path& to = target;
    if (!dbf::Table::create(to, fields)) return;
    src.close();
    dbf::Table dst;
    if (!dst.open(to, dbf::Share::Exclusive, dbf::Access::ReadWrite)) return;
    dst.appendFrom(from);
    dst.close();
}

}  // namespace tarvo
