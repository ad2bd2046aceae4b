# Install rules: the two shared libraries, their public headers, the CMake package SDKTarvo and
# the pkg-config files sdktarvo.pc and sdknubrik.pc.

include(CMakePackageConfigHelpers)

set(TARVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SDKTarvo)

# The built files the install copies; everything else it installs is made when configuring.
# The modules are no part of the CMake package: libsdktarvo.so opens them from its own
# directory.
set(TARVO_MODULES sdktarvo_imaging sdktarvo_videoio)
set(TARVO_INSTALLED_LIBRARIES sdktarvo sdknubrik ${TARVO_MODULES})
# `cmake --build build --target libraries` builds what `cmake --install` needs, whatever else
# was built before (scripts/demo builds only the demo host and these).
add_custom_target(libraries DEPENDS ${TARVO_INSTALLED_LIBRARIES})

install(TARGETS sdktarvo sdknubrik
        EXPORT SDKTarvoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS ${TARVO_MODULES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ ${PROJECT_BINARY_DIR}/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.hpp")
install(EXPORT SDKTarvoTargets NAMESPACE SDKTarvo:: DESTINATION ${TARVO_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SDKTarvoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/SDKTarvoConfig.cmake
                              INSTALL_DESTINATION ${TARVO_CMAKE_DIR})
# A host built against 1.x runs with any later 1.x, as the SONAME promises.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SDKTarvoConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SDKTarvoConfig.cmake
              ${PROJECT_BINARY_DIR}/SDKTarvoConfigVersion.cmake
        DESTINATION ${TARVO_CMAKE_DIR})

# The .pc files find the prefix from their own place, so a staged or relocated install works.
# They name only the install's headers and shared libraries: what the libraries load is found
# by the dynamic loader from their own DT_NEEDED, so a host is built without the development
# files of any of them.
file(RELATIVE_PATH TARVO_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH TARVO_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH TARVO_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
foreach(pc sdktarvo sdknubrik)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
