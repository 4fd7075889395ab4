/*
 * Defines the one shared GameFlow object, its entries empty at first.
 */
#include "world/game_flow.h"

GameFlow gameFlow;
