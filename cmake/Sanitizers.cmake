# TALLYHOST_SANITIZE: everything built with AddressSanitizer and UndefinedBehaviorSanitizer, any finding
# fatal. scripts/test --sanitize configures a build folder of its own with it.
option(TALLYHOST_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TALLYHOST_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
