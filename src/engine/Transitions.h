#pragma once
#include <functional>
#include <string_view>

namespace engine {

// A transition maps the progress 0..1 of a tween to the share of the change applied.
using Transition = std::function<float(float)>;

namespace transitions {
float linear(float p);
float easeIn(float p);
float easeOut(float p);
float easeInOut(float p);
float easeOutIn(float p);
float easeInBack(float p);
float easeOutBack(float p);
float easeInOutBack(float p);
float easeOutInBack(float p);
float easeInElastic(float p);
float easeOutElastic(float p);
float easeInOutElastic(float p);
float easeOutInElastic(float p);
float easeInBounce(float p);
float easeOutBounce(float p);
float easeInOutBounce(float p);
float easeOutInBounce(float p);
// By name ("linear", "easeIn", "easeOutBack", ...); linear for an unknown name.
Transition byName(std::string_view name);
}  // namespace transitions

}  // namespace engine
