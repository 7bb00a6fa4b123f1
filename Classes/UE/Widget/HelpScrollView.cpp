/*
 * Replaces the scroll view's touch registration with a fixed, non-swallowing one and takes it back
 * after the base class has handled the exit.
 */
#include "Classes/UE/Widget/HelpScrollView.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

HelpScrollView* HelpScrollView::create() { return engine::createAutoreleased<HelpScrollView>(); }

void HelpScrollView::onExit() {
  engine::ScrollView::onExit();
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void HelpScrollView::registerWithTouchDispatcher() {
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -129, false);
}
