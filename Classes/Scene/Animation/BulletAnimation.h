#pragma once

#include "Classes/Scene/Animation/BaseAnimation.h"

namespace engine {
class Array;
class Sprite;
}  // namespace engine

// The picture of one shell in flight, by its resource id: the frames "bullet<id>NNNN.png" of
// "bomb/bullet/<id>.plist"; its BulletData row says whether it spins (is_rotate, rotate_speed
// degrees a second) or loops its frames (playSpeed hundredths of a second a frame, else 0.03 s).
// It never tells a listener.
class BulletAnimation : public BaseAnimation {
 public:
  explicit BulletAnimation(int resourceId);
  ~BulletAnimation() override;

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  // Releases the frames, stops every action and takes the bullet out (once).
  void Remove() override;
  void Remove(engine::Node* node) {
    (void)node;
    Remove();
  }

  // Flips the sprite vertically for a heading that points left.
  void setIsGoLeft(bool left);
  // Ignored: the row alone decides whether the bullet spins.
  void setRotate(bool rotate) { (void)rotate; }
  bool getRotate() const { return m_isRotate; }

  virtual bool getisRight() { return m_isRight; }
  virtual void setisRight(bool right) { m_isRight = right; }
  virtual int getBombId() { return m_bombId; }
  virtual void setBombId(int id) { m_bombId = id; }

  engine::Sprite* getSprite() const { return m_sprite; }
  int getRotateSpeed() const { return m_rotateSpeed; }
  bool hasPlaySpeed() const { return m_hasPlaySpeed; }
  float getPlaySpeed() const { return m_playSpeed; }
  unsigned int getFrameCount() const;

 private:
  bool m_isRight = false;
  int m_bombId = 0;
  engine::Sprite* m_sprite = nullptr;  // a child
  engine::Array* m_frames = nullptr;   // one reference until Remove()
  bool m_isRotate = false;
  int m_rotateSpeed = 0;
  bool m_hasPlaySpeed = false;
  float m_playSpeed = 0;
};
