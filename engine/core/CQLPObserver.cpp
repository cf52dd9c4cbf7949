/*
 * Gives the observer interface's virtual destructor its single definition.
 */
#include "engine/core/CQLPObserver.h"

CQLPObserver::~CQLPObserver() = default;
