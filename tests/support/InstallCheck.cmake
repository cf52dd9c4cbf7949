# cmake -DBUILD=<build tree> -DHELPER_FROM_PROGRAM=<path> -P InstallCheck.cmake
# Installs the build to a prefix that does not exist, staged with DESTDIR, and checks that
# every file lands below DESTDIR + prefix, in the layout the program and the desktop expect.
cmake_minimum_required(VERSION 3.25)
set(stage "${BUILD}/install-check")
set(prefix "/nonexistent/quillon-install-check")
set(root "${stage}${prefix}")
file(REMOVE_RECURSE "${stage}")
set(ENV{DESTDIR} "${stage}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed (${result}):\n${output}\n${errors}")
endif()
if(EXISTS "${prefix}")
  message(FATAL_ERROR "the install wrote to ${prefix} itself, not below DESTDIR")
endif()

set(failures "")
file(GLOB_RECURSE written LIST_DIRECTORIES false "${stage}/*")
foreach(path IN LISTS written)
  string(FIND "${path}" "${root}/" at)
  if(NOT at EQUAL 0)
    string(APPEND failures "written outside the prefix: ${path}\n")
  endif()
endforeach()

set(policy "${root}/share/polkit-1/actions/com.harbrook.quillon.accesswarden.policy")
set(desktop "${root}/share/applications/quillon.desktop")
foreach(path
    "${root}/bin/quillon"
    "${root}/bin/quillon-index-text"
    "${root}/libexec/quillon/accesswarden"
    # Where the program looks for its helper, from its own folder.
    "${root}/bin/${HELPER_FROM_PROGRAM}"
    "${root}/share/quillon/Templates.plist"
    "${root}/share/quillon/Libraries/Drafting Symbols.brooklibrary/BrookLibrary_PersistantProperties"
    "${root}/share/quillon/Quillon Manual.pdf"
    "${root}/share/icons/hicolor/scalable/apps/quillon.svg"
    "${root}/share/mime/packages/quillon.xml"
    "${desktop}" "${policy}")
  if(NOT EXISTS "${path}")
    string(APPEND failures "missing: ${path}\n")
  endif()
endforeach()

if(EXISTS "${policy}")
  file(READ "${policy}" text)
  string(FIND "${text}" "policykit.exec.path\">${prefix}/libexec/quillon/accesswarden<" at)
  if(at EQUAL -1)
    string(APPEND failures "the polkit action does not name the installed helper:\n${text}\n")
  endif()
endif()
# The desktop entry is the program's desktop file name, quillon, and shows the installed icon.
if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" lines)
  foreach(expected "Exec=quillon %F" "Icon=quillon" "StartupWMClass=Quillon")
    if(NOT expected IN_LIST lines)
      string(APPEND failures "quillon.desktop lacks ${expected}\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
file(REMOVE_RECURSE "${stage}")
