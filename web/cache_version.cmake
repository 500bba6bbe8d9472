# SPDX-License-Identifier: MIT
# Writes the page's service worker (web/service-worker.js.in) with the build's
# version in its cache name: the program's version and a digest of every file
# the page loads, so any change to them makes a new cache. Run as a script
# after each build; the file is rewritten only when it changes.
#   cmake -DPAGE=dir -DTEMPLATE=file -DVERSION=x.yz -P cache_version.cmake
set(files index.html page.js page.css tarvenox.js tarvenox.wasm manifest.webmanifest icon.svg)
set(digests "")
foreach(name ${files})
  file(SHA256 ${PAGE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 whole "${digests}")
string(SUBSTRING ${whole} 0 16 whole)
set(TARVENOX_CACHE_NAME "tarvenox-${VERSION}-${whole}")
# The folder itself too: a visit to it is a visit to index.html.
set(TARVENOX_CACHED_FILES "'./'")
foreach(name ${files})
  string(APPEND TARVENOX_CACHED_FILES ", '${name}'")
endforeach()
configure_file(${TEMPLATE} ${PAGE}/service-worker.js @ONLY)
