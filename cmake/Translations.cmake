# The window's texts in other languages. Every build keeps the catalogues in
# resources/translations/ up to date with the sources (lupdate, only when a source has
# changed) and compiles them (lrelease) into the program's resources under :/i18n/.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

function(vintra_add_translations target)
  cmake_parse_arguments(ARG "" "" "LANGUAGES;SOURCE_DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_SOURCE_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/lupdate-sources.lst)
  list(JOIN sources "\n" lines)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n")

  set(qm_files)
  foreach(lang IN LISTS ARG_LANGUAGES)
    set(ts ${PROJECT_SOURCE_DIR}/resources/translations/vintra_${lang}.ts)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/vintra_${lang}.qm)
    # Texts that left the sources are dropped; line numbers are left out, so that the
    # catalogue changes only when a text does.
    add_custom_command(OUTPUT ${qm}
      COMMAND Qt6::lupdate -silent -no-obsolete -locations none @${list_file} -ts ${ts}
      COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${sources} ${list_file} ${ts}
      COMMENT "Updating and compiling the ${lang} translation"
      VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  set_source_files_properties(${qm_files} PROPERTIES GENERATED TRUE)
  qt_add_resources(${target} vintra_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n FILES ${qm_files})
endfunction()
