# Writes OUTPUT, a C++ file holding every MIGRATIONS_DIR/NNNN_<name>.sql as one entry of
# db::embedded_migrations(): the version from the number, the description from the name with
# blanks for underscores, the text as a raw string literal, byte for byte as in the file.

set(delimiter "mirevast_sql")
file(GLOB files "${MIGRATIONS_DIR}/*.sql")
list(SORT files)

set(entries "")
set(previous 0)
foreach(file IN LISTS files)
  get_filename_component(file_name "${file}" NAME)
  if(NOT file_name MATCHES "^0*([0-9]+)_([a-z0-9_]+)\\.sql$")
    message(FATAL_ERROR "migration file ${file_name} is not named NNNN_<name>.sql")
  endif()
  set(version "${CMAKE_MATCH_1}")
  string(REPLACE "_" " " description "${CMAKE_MATCH_2}")
  if(NOT version GREATER previous)
    message(FATAL_ERROR "migration ${file_name} does not come after version ${previous}")
  endif()
  set(previous "${version}")
  file(READ "${file}" sql)
  string(FIND "${sql}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "migration ${file_name} contains the literal's end marker")
  endif()
  string(APPEND entries "    {${version}, \"${description}\", R\"${delimiter}(${sql})${delimiter}\"},\n")
endforeach()

file(WRITE "${OUTPUT}" "// Generated at build time from apps/desktop/migrations; edit the .sql files.
#include \"db/migrations.hpp\"

namespace mirevast::db {

namespace {

const Migration kMigrations[] = {
${entries}};

}  // namespace

std::span<const Migration> embedded_migrations() { return kMigrations; }

}  // namespace mirevast::db
")
