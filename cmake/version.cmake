# SPDX-License-Identifier: MIT
# The version "--version" prints is the project's.
target_compile_definitions(tarvenox_app PRIVATE TARVENOX_VERSION="${PROJECT_VERSION}")
