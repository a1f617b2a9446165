// The page's own files, as tools/catalogue/page/ holds them, built into the
// library (page_assets.cpp is generated from them by embed_assets.cmake).
#pragma once

#include <cstddef>

namespace avimemo_catalogue {

struct PageAsset {
  const char* name;  // the file's name in OUTDIR
  const unsigned char* bytes;
  size_t size;
};

// index.html, catalogue.js and catalogue.css.
extern const PageAsset kPageAssets[];
extern const size_t kPageAssetCount;

}  // namespace avimemo_catalogue
