// The avimemo tool's main(), linked into the extension (tool_main.cpp).
#pragma once

int AvimemoToolMain(int argc, char** argv);
