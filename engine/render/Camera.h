#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace engine {

// A perspective camera looking along its object's forward (+z) axis, up its up axis. The
// main camera (on the object tagged "MainCamera") draws the world; virtual cameras move
// its object.
class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
    // Haze towards the background colour between these distances; none when fogEnd <= 0.
    float fogStart = 60.0f;
    float fogEnd = 250.0f;

    static void Describe(SchemaBuilder<Camera>& s);

    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera on the active scene's first object tagged "MainCamera", else its
    // first enabled camera; nullptr when none.
    static Camera* main();

    // The size of the picture in pixels: the interface's Screen, which the host sets
    // (720 x 1280 by default).
    static glm::vec2 screenSize();
    static void SetScreenSize(glm::vec2 pixels);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;  // for screenSize()'s aspect
    // Pixels from the bottom-left corner of the screen; z is the distance in front of the
    // camera (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point shown at pixel (x, y), z in front of the camera: the inverse of
    // WorldToScreenPoint.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
};

}  // namespace engine
