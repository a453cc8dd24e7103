#pragma once

#include <vector>

#include "Mesh.h"

// Every model of the game. Sizes are in metres with y up; things that have a front face +z.
namespace artgen {

Model Person();
Model Rival();  // the same figure in the rivals' outfit
Model SafeWagon();
Model TrapWagon();
Model KillWagon();
Model Locomotive();
Model Track();
Model Island();
Model Sea();
Model Sky();
Model Coin();
Model FinishLine();

std::vector<Model> AllModels();
// The shop's hats, Hat0 to Hat8, in catalogue order.
std::vector<Model> Hats();

}  // namespace artgen
