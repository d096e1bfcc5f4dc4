# One static library per layer or subsystem folder of src/, with its declared
# dependencies:
#
#   daftar_library(<folder> [DEPENDS <folders>...] [LINKS <targets>...]
#                  [UI_LINKS <targets>...])
#
# makes daftar_<folder> from every source of src/<folder> outside its ui/
# folders (the logic) and daftar_<folder>_ui from the sources under ui/ (the
# windows), each only when there is a .cpp for it; a folder that holds no code
# yet makes nothing. The logic links Qt6::Core, Qt6::Gui and Qt6::Sql, the
# logic of the folders it depends on and LINKS; it never links a widget
# module (daftar_check_logic_links below refuses it). The windows link
# Qt6::Widgets, the folder's own logic, the windows (or else the logic) of the
# folders it depends on, the kernel's windows and UI_LINKS.
#
# Folders are declared in the layer order, so DEPENDS names only folders
# declared before. Every library is remembered in the global properties
# DAFTAR_LOGIC_LIBRARIES and DAFTAR_UI_LIBRARIES, in that order, together with
# its folder's place (DAFTAR_FOLDERS) for the tests.

function(daftar_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LINKS;UI_LINKS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(logic)
  set(logic_cpp FALSE)
  set(ui)
  set(ui_cpp FALSE)
  foreach(f ${sources})
    file(RELATIVE_PATH rel ${dir} ${f})
    if(rel MATCHES "(^|/)ui/")
      list(APPEND ui ${f})
      if(f MATCHES "\\.cpp$")
        set(ui_cpp TRUE)
      endif()
    else()
      list(APPEND logic ${f})
      if(f MATCHES "\\.cpp$")
        set(logic_cpp TRUE)
      endif()
    endif()
  endforeach()

  set(deps)
  set(ui_deps)
  foreach(d ${ARG_DEPENDS})
    if(TARGET daftar_${d})
      list(APPEND deps daftar_${d})
    endif()
    if(TARGET daftar_${d}_ui)
      list(APPEND ui_deps daftar_${d}_ui)
    elseif(TARGET daftar_${d})
      list(APPEND ui_deps daftar_${d})
    endif()
  endforeach()

  set_property(GLOBAL APPEND PROPERTY DAFTAR_FOLDERS ${folder})
  if(logic_cpp)
    add_library(daftar_${folder} STATIC ${logic})
    target_include_directories(daftar_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(daftar_${folder} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql ${deps} ${ARG_LINKS})
    set_property(GLOBAL APPEND PROPERTY DAFTAR_LOGIC_LIBRARIES daftar_${folder})
  endif()
  if(ui_cpp)
    add_library(daftar_${folder}_ui STATIC ${ui})
    target_include_directories(daftar_${folder}_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(daftar_${folder}_ui PUBLIC Qt6::Widgets ${ui_deps} ${ARG_UI_LINKS})
    if(logic_cpp)
      target_link_libraries(daftar_${folder}_ui PUBLIC daftar_${folder})
    endif()
    if(NOT folder STREQUAL "foundation")
      target_link_libraries(daftar_${folder}_ui PUBLIC daftar_foundation_ui)
    endif()
    set_property(GLOBAL APPEND PROPERTY DAFTAR_UI_LIBRARIES daftar_${folder}_ui)
  endif()
endfunction()

# Every target a target links, through the libraries of this project.
function(daftar_collect_links target out)
  set(seen ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    return()
  endif()
  foreach(l ${links})
    if(NOT l IN_LIST seen)
      list(APPEND seen ${l})
      if(l MATCHES "^daftar_" AND TARGET ${l})
        daftar_collect_links(${l} seen)
      endif()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Refuses a logic library that links a widget module, directly or through
# another library: logic is tested without windows.
function(daftar_check_logic_links)
  get_property(logic GLOBAL PROPERTY DAFTAR_LOGIC_LIBRARIES)
  foreach(lib ${logic})
    set(all)
    daftar_collect_links(${lib} all)
    foreach(forbidden Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
      if(forbidden IN_LIST all)
        message(FATAL_ERROR "${lib} links ${forbidden}: logic links no widget module")
      endif()
    endforeach()
    foreach(l ${all})
      if(l MATCHES "^daftar_.*_ui$")
        message(FATAL_ERROR "${lib} links ${l}: logic links no window library")
      endif()
    endforeach()
  endforeach()
endfunction()
