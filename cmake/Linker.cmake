# Links with lld where it is installed: the test programs carry much debug
# information, which the default linker takes several times as long to write.
option(QUAYSTONE_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(QUAYSTONE_FAST_LINKER AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QUAYSTONE_HAVE_LLD)
  if(QUAYSTONE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
