// The tool's own command line, for `python -m avimemo`: its main() under
// another name, so that the module prints byte for byte what the tool does.
#define main AvimemoToolMain
#include "main.cpp"
#undef main
