#pragma once

#include <string>

#include "engine/particles/QuadParticleSystem.h"

class TiXmlDocument;

// One emitter of a battle particle effect: a quad particle system in gravity mode with a preset
// of its own, which the effect loader then sets from the description file.
class WeaponParticle : public engine::QuadParticleSystem {
 public:
  // A 40-particle emitter, autoreleased; null when it cannot be initialised.
  static WeaponParticle* create();
  static WeaponParticle* createWithTotalParticles(unsigned int total);
  static WeaponParticle* createWithFile(int id);

  WeaponParticle() = default;
  ~WeaponParticle() override;

  // initWithTotalParticles(40).
  bool init() override;
  // The engine system for n particles, then the preset.
  bool initWithTotalParticles(unsigned int total) override;
  // initWithTotalParticles(70); the id selects nothing.
  virtual bool initWithFile(int id);

  // Parses the XML file into the class-wide document (kept; nothing reads it).
  static void setFile(const std::string& path);
  static TiXmlDocument* xmlDoc;

  // The spin factor of the emitter's "spinOrient"; setAngle turns the end spin by 10 x it.
  double m_spinOrient = 0;

  // The cache key of the built-in particle picture.
  static constexpr const char* kBuiltinTextureKey = "__firePngData";
};
