# The editor's Debian package, and the installer launcher that carries it as its 64-bit package.
# Neither belongs to the default build; the target stelvane_installer (scripts/package.sh) makes
# both in build/package:
#   velmora_<version>_<architecture>.deb   CPack's DEB generator over the installed editor
#   stelvane                               the launcher, the package as its resource ("MSI", "MSI64")
# The package holds the program, its menu entry and icon; the program carries every other resource
# it loads. Its dependencies are the libraries dpkg-shlibdeps finds, the fonts the look names and a
# file chooser.

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE velmora_package_architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE velmora_dpkg_result ERROR_QUIET)
if(NOT velmora_dpkg_result EQUAL 0)
    message(STATUS "No dpkg: the editor's Debian package cannot be built here")
    return()
endif()

set(velmora_package_folder "${PROJECT_BINARY_DIR}/package")
set(velmora_package_name velmora)
set(velmora_package_file
    "${velmora_package_folder}/${velmora_package_name}_${VELMORA_PRODUCT_VERSION}_${velmora_package_architecture}.deb")

configure_file("${CMAKE_CURRENT_LIST_DIR}/package/velmora.desktop.in" "${PROJECT_BINARY_DIR}/generated/velmora.desktop" @ONLY)
install(TARGETS velmora RUNTIME DESTINATION bin)
install(FILES "${PROJECT_BINARY_DIR}/generated/velmora.desktop" DESTINATION share/applications)
install(FILES "${PROJECT_BINARY_DIR}/tools/artgen/art/icon128.png" DESTINATION share/icons/hicolor/128x128/apps RENAME velmora.png)

# The configuration CPack reads. It packs a folder the build installs into, so that cpack never
# builds the project itself (the package is made inside the build).
function(velmora_write_package_config config staging)
    set(CPACK_GENERATOR DEB)
    set(CPACK_OUTPUT_CONFIG_FILE "${config}")
    set(CPACK_SOURCE_OUTPUT_CONFIG_FILE "${PROJECT_BINARY_DIR}/generated/VelmoraSourcePackage.cmake")
    set(CPACK_INSTALL_CMAKE_PROJECTS "")
    set(CPACK_INSTALLED_DIRECTORIES "${staging};.")
    set(CPACK_PACKAGE_NAME ${velmora_package_name})
    set(CPACK_PACKAGE_VENDOR "${VELMORA_COMPANY_NAME}")
    set(CPACK_PACKAGE_VERSION "${VELMORA_PRODUCT_VERSION}")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and librarian for the ${VELMORA_COMPANY_NAME} Brevandel synthesizer")
    set(CPACK_PACKAGE_DESCRIPTION
        "${VELMORA_PRODUCT_NAME} finds the Brevandel over MIDI, edits every parameter of its presets on \
skinned panels, keeps a library of named, tagged presets and of packs, imports and exports preset \
files, pack archives and SysEx dumps, and sends packs to the instrument.")
    get_filename_component(CPACK_DEBIAN_FILE_NAME "${velmora_package_file}" NAME)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${velmora_package_architecture}")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION sound)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # What the program's own libraries do not name: the faces of the look (DejaVu Sans and Mono;
    # Sans Condensed), the file chooser it runs, and libGL with its drivers, which SDL opens itself
    # for the OpenGL renderer's context.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, zenity | kdialog, libgl1")
    include(CPack)
endfunction()

set(velmora_package_config "${PROJECT_BINARY_DIR}/generated/VelmoraPackage.cmake")
set(velmora_package_staging "${velmora_package_folder}/staging")
velmora_write_package_config("${velmora_package_config}" "${velmora_package_staging}")

add_custom_command(OUTPUT "${velmora_package_file}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${velmora_package_staging}" "${velmora_package_file}"
    COMMAND "${CMAKE_COMMAND}" --install "${PROJECT_BINARY_DIR}" --prefix "${velmora_package_staging}/usr" --strip
    COMMAND "${CMAKE_CPACK_COMMAND}" --config "${velmora_package_config}" -B "${velmora_package_folder}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${velmora_package_staging}" "${velmora_package_folder}/_CPack_Packages"
    DEPENDS velmora editor_art "${PROJECT_BINARY_DIR}/generated/velmora.desktop" "${velmora_package_config}"
    COMMENT "Building the editor's Debian package"
    VERBATIM)
add_custom_target(velmora_deb DEPENDS "${velmora_package_file}")

kx_add_program_resource_table(stelvane_installer_resources
    FOLDERS "${PROJECT_SOURCE_DIR}/Launcher/Resources"
    RESOURCES "MSI|MSI64|${velmora_package_file}"
    DEPENDS velmora_deb)
add_executable(stelvane_installer EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/Launcher/Common/Main.cpp")
target_link_libraries(stelvane_installer PRIVATE stelvane_installer_resources stelvane)
set_target_properties(stelvane_installer_resources PROPERTIES EXCLUDE_FROM_ALL TRUE)
set_target_properties(stelvane_installer PROPERTIES OUTPUT_NAME stelvane
    RUNTIME_OUTPUT_DIRECTORY "${velmora_package_folder}")
