/* The DLL's exports as the host programs know them (host.h), for the test
   hosts and the load cycles alike. */
#include "host.h"

#define SLOT(field) offsetof(Exports, field)
/* The wide twin of a narrow export: its name with W. */
#define TWIN(ordinal, narrow, args, narrowOrdinal) \
    { ordinal, #narrow "W", SLOT(narrow##W), args, narrowOrdinal }

/* Append-only, like the DLL's export list: ordinal, name, argument count,
   narrow twin. */
const ExportInfo kExports[] = {
    {1, "GetAVIMemoFile", SLOT(GetAVIMemoFile), 3, 0},
    {2, "GetAVIMemoFileInfo", SLOT(GetAVIMemoFileInfo), 2, 0},
    {3, "GetAVIZMetaRootFile", SLOT(GetAVIZMetaRootFile), 8, 0},
    {4, "GetAVIZMetaRootFileBC", SLOT(GetAVIZMetaRootFileBC), 6, 0},
    {5, "GetAVIZMetaStringInfo", SLOT(GetAVIZMetaStringInfo), 5, 0},
    {6, "GetAVIZMetaRootFileEx", SLOT(GetAVIZMetaRootFileEx), 9, 0},
    {7, "GetAVIZMetaRootFileBCEx", SLOT(GetAVIZMetaRootFileBCEx), 7, 0},
    TWIN(8, GetAVIMemoFile, 3, 1),
    TWIN(9, GetAVIMemoFileInfo, 2, 2),
    TWIN(10, GetAVIZMetaRootFile, 8, 3),
    TWIN(11, GetAVIZMetaRootFileBC, 6, 4),
    TWIN(12, GetAVIZMetaRootFileEx, 9, 6),
    TWIN(13, GetAVIZMetaRootFileBCEx, 7, 7),
};
const size_t kExportCount = sizeof kExports / sizeof kExports[0];
