# The network time tests answer HTTPS themselves (a local TLS server with a certificate made at test time),
# so the services' test program links OpenSSL. The test targets are made after this file is read: link at
# the end of the directory.
find_package(OpenSSL REQUIRED)
function(zombie_link_services_tests)
  if(TARGET test_services)
    target_link_libraries(test_services PRIVATE OpenSSL::SSL OpenSSL::Crypto)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zombie_link_services_tests)
