# The database, item, record and file commands of the server, with the
# server-side rights on the files they reach.
set(_cmds ${CMAKE_CURRENT_LIST_DIR})
target_sources(tessel_service PRIVATE
  ${_cmds}/CommandSupport.cpp ${_cmds}/CommandSupport.h
  ${_cmds}/DataCommands.h
  ${_cmds}/DatabaseCommands.cpp
  ${_cmds}/FileCommands.cpp
  ${_cmds}/FileTransfer.cpp ${_cmds}/FileTransfer.h
  ${_cmds}/RecordCommands.cpp
  ${_cmds}/Rights.cpp ${_cmds}/Rights.h
  ${_cmds}/WriteRights.cpp ${_cmds}/WriteRights.h
)
target_include_directories(tessel_service PUBLIC ${_cmds})

foreach(t database records files rights longvalues fields writerights structure demoshapes)
  if(EXISTS ${_cmds}/tests/test_cmds_${t}.cpp)
    tessel_add_test(test_cmds_${t} SOURCES ${_cmds}/tests/test_cmds_${t}.cpp ${_cmds}/tests/CommandTestKit.h
      LIBS tessel_testsupport tessel_service)
    target_include_directories(test_cmds_${t} PRIVATE ${_cmds}/tests)
    add_dependencies(test_cmds_${t} Tesselsvr)
  endif()
endforeach()
