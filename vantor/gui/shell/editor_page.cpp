#include "editor_page.h"
