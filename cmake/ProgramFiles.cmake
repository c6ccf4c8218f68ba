# The files a program finds beside itself: the default start-up sound and the user's guide. A
# program run from its build folder finds them there, as an unpacked copy does.
function(spw_copy_program_files)
  configure_file(${PROJECT_SOURCE_DIR}/data/sounds/Corvell.wav ${CMAKE_CURRENT_BINARY_DIR}/Corvell.wav
                 COPYONLY)
  file(GLOB guide_files ${PROJECT_SOURCE_DIR}/docs/guide.html ${PROJECT_SOURCE_DIR}/docs/*.png)
  foreach(guide_file ${guide_files})
    get_filename_component(guide_name ${guide_file} NAME)
    configure_file(${guide_file} ${CMAKE_CURRENT_BINARY_DIR}/docs/${guide_name} COPYONLY)
  endforeach()
endfunction()
