/*
 * Holds the colours shared between the models, each built with Rgb. They are inline variables, so
 * the source files that include this header share one definition of each. The models put them into
 * vertex colours, where a viewer multiplies them by the material's colour; they show as written
 * only under a white material.
 */
#pragma once

#include "Shapes.h"

// The game's colours in one place, so the island, the train and the people agree.
namespace artgen::palette {

// Clothes are white in the vertex colours: the character material's main colour dyes them.
inline const glm::vec4 kCloth = Rgb(1.00f, 1.00f, 1.00f);
// From here to the shoes the colours go on the figure's detail material, which is listed as white,
// so the outfit's dye does not reach them.
inline const glm::vec4 kSkin = Rgb(1.00f, 0.78f, 0.62f);
inline const glm::vec4 kCheek = Rgb(1.00f, 0.60f, 0.55f);
inline const glm::vec4 kHair = Rgb(0.38f, 0.22f, 0.12f);
// Draws the smile as well as the eyes, so a change here alters both.
inline const glm::vec4 kEye = Rgb(0.10f, 0.08f, 0.10f);
inline const glm::vec4 kPants = Rgb(0.22f, 0.28f, 0.52f);
inline const glm::vec4 kShoe = Rgb(0.95f, 0.95f, 0.95f);

inline const glm::vec4 kSafe = Rgb(0.30f, 0.82f, 0.36f);
inline const glm::vec4 kSafeDark = Rgb(0.16f, 0.58f, 0.26f);
inline const glm::vec4 kTrap = Rgb(1.00f, 0.62f, 0.10f);
inline const glm::vec4 kTrapYellow = Rgb(1.00f, 0.86f, 0.16f);
inline const glm::vec4 kHole = Rgb(0.07f, 0.06f, 0.08f);
inline const glm::vec4 kKill = Rgb(0.92f, 0.16f, 0.18f);
inline const glm::vec4 kKillDark = Rgb(0.62f, 0.08f, 0.12f);
inline const glm::vec4 kSpike = Rgb(0.88f, 0.90f, 0.94f);
inline const glm::vec4 kSpark = Rgb(0.55f, 0.95f, 1.00f);
inline const glm::vec4 kLoco = Rgb(0.20f, 0.42f, 0.92f);
inline const glm::vec4 kLocoDark = Rgb(0.12f, 0.24f, 0.58f);
// No substitute for kCloth: a dye multiplied by this would come out slightly darker and yellower.
inline const glm::vec4 kWhite = Rgb(0.97f, 0.97f, 0.95f);
inline const glm::vec4 kGlass = Rgb(0.62f, 0.88f, 1.00f);
inline const glm::vec4 kIron = Rgb(0.22f, 0.22f, 0.26f);
inline const glm::vec4 kHub = Rgb(0.95f, 0.80f, 0.20f);

inline const glm::vec4 kRail = Rgb(0.66f, 0.68f, 0.74f);
inline const glm::vec4 kSleeper = Rgb(0.52f, 0.34f, 0.20f);
inline const glm::vec4 kBallast = Rgb(0.58f, 0.54f, 0.50f);
inline const glm::vec4 kPier = Rgb(0.72f, 0.70f, 0.68f);

inline const glm::vec4 kGrass = Rgb(0.46f, 0.80f, 0.30f);
inline const glm::vec4 kGrassLight = Rgb(0.56f, 0.87f, 0.34f);
inline const glm::vec4 kSand = Rgb(0.98f, 0.87f, 0.60f);
inline const glm::vec4 kCliff = Rgb(0.80f, 0.58f, 0.38f);
inline const glm::vec4 kCliffDark = Rgb(0.62f, 0.43f, 0.30f);
inline const glm::vec4 kRock = Rgb(0.66f, 0.66f, 0.70f);
inline const glm::vec4 kTrunk = Rgb(0.62f, 0.44f, 0.26f);
inline const glm::vec4 kLeaf = Rgb(0.22f, 0.70f, 0.30f);
inline const glm::vec4 kLeafDark = Rgb(0.14f, 0.56f, 0.26f);
inline const glm::vec4 kFlower = Rgb(1.00f, 0.45f, 0.62f);

inline const glm::vec4 kSea = Rgb(0.16f, 0.60f, 0.88f);
inline const glm::vec4 kSeaLight = Rgb(0.26f, 0.70f, 0.94f);
inline const glm::vec4 kFoam = Rgb(0.80f, 0.94f, 1.00f);
inline const glm::vec4 kSkyTop = Rgb(0.30f, 0.62f, 0.98f);
inline const glm::vec4 kSkyHorizon = Rgb(0.82f, 0.93f, 1.00f);

// The hats use this gold and the dark one below for the crown, the helmet's trim and the party
// hat, so a change made for other models recolours those too.
inline const glm::vec4 kGold = Rgb(1.00f, 0.80f, 0.16f);
inline const glm::vec4 kGoldDark = Rgb(0.92f, 0.60f, 0.08f);
inline const glm::vec4 kGoldLight = Rgb(1.00f, 0.93f, 0.50f);

inline const glm::vec4 kChequerDark = Rgb(0.12f, 0.12f, 0.14f);
inline const glm::vec4 kChequerLight = Rgb(0.97f, 0.97f, 0.97f);
inline const glm::vec4 kPole = Rgb(0.92f, 0.20f, 0.22f);

}  // namespace artgen::palette
