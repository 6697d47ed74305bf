# The editor's Debian package, and the installer launcher that carries it as its 64-bit package.
# Neither belongs to the default build; the target stelvane_installer (scripts/package.sh) makes
# both in build/package:
#   velmora_<version>_<architecture>.deb   CPack's DEB generator over the installed editor
#   stelvane                               the launcher, the package as its resource ("MSI", "MSI64")
# The package holds the program, its menu entry, its icons (drawn at build time at the icon theme's
# sizes from the program icon's drawing), its AppStream metadata, its manual page, copyright file
# and changelog; the program carries every other resource it loads. Its dependencies are the
# libraries dpkg-shlibdeps finds, the fonts the look names, a file chooser and the desktop's opener.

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

# The texts of the package's files.
string(REGEX REPLACE "^Copyright \\(C\\) *" "" VELMORA_COPYRIGHT_HOLDERS "${VELMORA_LEGAL_COPYRIGHT}")
set(VELMORA_MANUAL_DATE "${VELMORA_RELEASE_DAY}")
execute_process(COMMAND date -u -R -d "${VELMORA_RELEASE_DAY} 12:00:00"
    OUTPUT_VARIABLE VELMORA_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
# The AppStream id: the maker's domain reversed, then the program.
set(VELMORA_APPSTREAM_ID "example.varn.velmora")
set(velmora_generated "${PROJECT_BINARY_DIR}/generated/package")
foreach(file velmora.desktop copyright changelog velmora.1 velmora.metainfo.xml)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/package/${file}.in" "${velmora_generated}/${file}" @ONLY)
endforeach()

# The changelog and the manual page go in compressed, without a time stamp, so that the same
# sources always give the same package.
set(velmora_icon_sides 16 32 48 64 128 256)
set(velmora_package_files "")
foreach(file changelog velmora.1)
    add_custom_command(OUTPUT "${velmora_generated}/${file}.gz"
        COMMAND gzip -n -9 -f -k "${velmora_generated}/${file}"
        DEPENDS "${velmora_generated}/${file}"
        VERBATIM)
    list(APPEND velmora_package_files "${velmora_generated}/${file}.gz")
endforeach()
foreach(side IN LISTS velmora_icon_sides)
    set(icon "${velmora_generated}/icons/${side}/velmora.png")
    add_custom_command(OUTPUT "${icon}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${velmora_generated}/icons/${side}"
        COMMAND artgen --icon ${side} "${PROJECT_SOURCE_DIR}/tools/artgen/Style.table" "${icon}"
        DEPENDS artgen "${PROJECT_SOURCE_DIR}/tools/artgen/Style.table"
        COMMENT "Drawing the ${side} x ${side} icon"
        VERBATIM)
    list(APPEND velmora_package_files "${icon}")
    install(FILES "${icon}" DESTINATION share/icons/hicolor/${side}x${side}/apps)
endforeach()
# Part of every build, so that an install of the build folder always finds them.
add_custom_target(velmora_package_files ALL DEPENDS ${velmora_package_files})

install(TARGETS velmora RUNTIME DESTINATION bin)
install(FILES "${velmora_generated}/velmora.desktop" DESTINATION share/applications)
install(FILES "${velmora_generated}/velmora.metainfo.xml" DESTINATION share/metainfo RENAME "${VELMORA_APPSTREAM_ID}.metainfo.xml")
install(FILES "${velmora_generated}/velmora.1.gz" DESTINATION share/man/man1)
install(FILES "${velmora_generated}/copyright" "${velmora_generated}/changelog.gz" DESTINATION share/doc/${velmora_package_name})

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
    # The control file's description below the summary, in lines of at most 80 characters.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${VELMORA_PRODUCT_NAME} finds the Brevandel over MIDI, edits every parameter of its
presets on skinned panels, keeps a library of named, tagged presets and of
packs, imports and exports preset files, pack archives and SysEx dumps, and
sends packs to the instrument. It needs a graphical desktop.")
    get_filename_component(CPACK_DEBIAN_FILE_NAME "${velmora_package_file}" NAME)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${velmora_package_architecture}")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION sound)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # What the program's own libraries do not name: the faces of the look (DejaVu Sans and Mono;
    # Sans Condensed), the file chooser it runs, libGL with its drivers, which SDL opens itself
    # for the OpenGL renderer's context, and the desktop's opener for the manuals.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, zenity | kdialog, libgl1, xdg-utils")
    # Faces for what DejaVu lacks (Chinese and Japanese letters, emoji): the editor draws such
    # characters in whatever installed face fontconfig finds for them, so these are only advised.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback, fonts-symbola")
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
    DEPENDS velmora velmora_package_files ${velmora_package_files} "${velmora_package_config}"
    COMMENT "Building the editor's Debian package"
    VERBATIM)
add_custom_target(velmora_deb DEPENDS "${velmora_package_file}")

kx_add_program_resource_table(stelvane_installer_resources
    FOLDERS "${PROJECT_SOURCE_DIR}/Launcher/Resources"
    RESOURCES "MSI|MSI64|${velmora_package_file}"
    DEPENDS velmora_deb)
add_executable(stelvane_installer EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/Launcher/Common/Main.cpp")
target_link_libraries(stelvane_installer PRIVATE stelvane_installer_resources stelvane)
stelvane_link_alone(stelvane_installer)
# Shipped stripped; its debug information stays beside it in the build (stelvane.debug), linked
# by name, for a debugger.
add_custom_command(TARGET stelvane_installer POST_BUILD
    COMMAND objcopy --only-keep-debug "$<TARGET_FILE:stelvane_installer>" "$<TARGET_FILE:stelvane_installer>.debug"
    COMMAND objcopy --strip-all --add-gnu-debuglink=$<TARGET_FILE:stelvane_installer>.debug "$<TARGET_FILE:stelvane_installer>"
    VERBATIM)
set_target_properties(stelvane_installer_resources PROPERTIES EXCLUDE_FROM_ALL TRUE)
set_target_properties(stelvane_installer PROPERTIES OUTPUT_NAME stelvane
    RUNTIME_OUTPUT_DIRECTORY "${velmora_package_folder}")
