# Gives a library an include folder of its own in the build tree, holding only its
# sources' folder under the name it has below src/ ("engine/", "gui/widgets/"). A target
# then reaches the headers of exactly the libraries it links: a logic library that
# includes a window's header fails to compile, and so does a widget that includes the
# main window's.
function(vintra_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
