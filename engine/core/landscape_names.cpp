// Storage of the current landscape's name, description and file name.
#include "engine/core/landscape_names.h"

#include <cstring>

// Keeps the landscape's texts in global arrays that are zeroed to their full size when reset.
char landscape_name[32];
char landscape_description[64];
char landscape_file_name[256];

void set_landscape_name(const char* name) {
  std::memset(landscape_name, 0, sizeof landscape_name);
  // At most 31 characters are copied, so the zeroed last byte ends the text.
  std::strncpy(landscape_name, name ? name : "", sizeof landscape_name - 1);
}

void reset_landscape_names() {
  std::memset(landscape_name, 0, sizeof landscape_name);
  std::memset(landscape_description, 0, sizeof landscape_description);
  std::memset(landscape_file_name, 0, sizeof landscape_file_name);
}
