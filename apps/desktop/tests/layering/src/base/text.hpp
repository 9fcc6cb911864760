// Wrong: the bottom layer includes another layer.
#include "logging/log.hpp"
