# Install rules and CPack: on Linux Ostin.so into lib/vst and ostin-render into bin, packaged as a
# .deb (cpack -G DEB); on Windows Ostin.dll alone, packaged as a zip (cpack -G ZIP).
set(OSTIN_DOC_FILES ${PROJECT_SOURCE_DIR}/README.md)

if(OSTIN_WINDOWS)
  # A plug-in is a module, which CMake installs as a LIBRARY also where it is a DLL.
  install(TARGETS Ostin LIBRARY DESTINATION . COMPONENT plugin)
  install(FILES ${OSTIN_DOC_FILES} DESTINATION . COMPONENT plugin)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  install(TARGETS Ostin LIBRARY DESTINATION ${OSTIN_INSTALL_VSTDIR} COMPONENT plugin)
  if(TARGET ostin-render)
    install(TARGETS ostin-render RUNTIME DESTINATION bin COMPONENT plugin)
  endif()
  install(FILES ${OSTIN_DOC_FILES} DESTINATION share/doc/ostin COMPONENT plugin)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

set(CPACK_PACKAGE_NAME ostin)
set(CPACK_PACKAGE_VENDOR "Brightmoor, Inc.")
set(CPACK_PACKAGE_CONTACT "Brightmoor, Inc. <ostin@brightmoor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VST 2.4 percussion synthesizer with a neural sequencer")
set(CPACK_PACKAGE_DESCRIPTION "Seven FM drum voices with a mixer and a stereo FX delay, played by a \
small network of seven neurons that fire the voices on the host's clock and send every hit out as \
MIDI. The package holds the Linux VST 2.4 plug-in and ostin-render, a command-line host that \
renders it to WAV and MIDI files.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Ostin-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_STRIP_FILES ON)
# A build configured to install for one user (an absolute OSTIN_INSTALL_VSTDIR) makes no package.
set(CPACK_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

# The .deb: ostin_1.3.0_amd64.deb, installed under /usr (the plug-in in /usr/lib/vst).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works out the libraries with their versions (libcairo2, libx11-6, libxfixes3,
# libsndfile1, the C and C++ runtime) from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
