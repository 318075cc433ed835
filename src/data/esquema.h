// The schema of Tarvex: every table, column, key and index, declared once.
#pragma once

#include "store/schema.h"

namespace tvx {

const store::Schema &tarvexSchema();

// The column list of the labels work table "Tempk" (created per workstation).
store::TableDef tempkTableDef();

} // namespace tvx
