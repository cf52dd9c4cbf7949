/*
 * Defines the observer's destructor out of line with the default behaviour.
 */
#include "engine/document/CQLPObserver.h"

CQLPObserver::~CQLPObserver() = default;
