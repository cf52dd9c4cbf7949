#include "ui/controls/QLPScrollTopContentView.h"
