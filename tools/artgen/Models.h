#pragma once

#include <vector>

#include "Mesh.h"

// Every model of the game. Sizes are in metres with y up; things that have a front face +z.
namespace artgen {

Model Person();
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

}  // namespace artgen
