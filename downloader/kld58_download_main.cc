/*
 * Passes the command line to RunDownloadTool and returns its result.
 */
#include "downloader/download_tool.h"

int main(int argc, char** argv) { return kld58::RunDownloadTool(argc, argv); }
