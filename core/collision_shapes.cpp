/*
 * Defines the shape constructors and the out-of-line destructors. The pure virtual base destructor
 * still needs a body, because every derived destructor calls it.
 */
#include "core/collision_shapes.h"

namespace L_Math {

Col_Shape::~Col_Shape() = default;

AABB::AABB(Vector2D centreIn, Vector2D halfExtents)
    : minPos(centreIn - halfExtents), maxPos(centreIn + halfExtents), centre(centreIn) {}

AABB::~AABB() = default;

BC::BC(Vector2D centreIn, float radiusIn) : centre(centreIn), radius(radiusIn) {}

BC::~BC() = default;

Line2D::Line2D(Vector2D startIn, Vector2D endIn)
    : start(startIn), end(endIn), perpendicular{-(endIn.y - startIn.y), endIn.x - startIn.x} {}

Line2D::~Line2D() = default;

}  // namespace L_Math
