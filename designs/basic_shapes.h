#pragma once

class Surface;

// The triangle and square stamps of the ring of turned copies: outlines in
// the surface's ForeColor and DrawWidth. The shape's centre lies at
// (basex + ox, basey + oy); corner k lies size twips from it in the direction
// angle + θ(k) (radians; y grows downward, so a growing angle turns the shape
// clockwise on screen), with its horizontal extent multiplied by aspect:
//   X(k) = ox + aspect * size * cos(angle + θ(k)),  Y(k) = oy + size * sin(angle + θ(k)).
// The turn offsets are the four-decimal values the shapes have always used;
// the outline closes exactly because the last side ends on corner 0.
void DrawTriangle(Surface &surface, double ox, double oy, double size, double angle, double basex, double basey,
                  double aspect);
void DrawSquare(Surface &surface, double ox, double oy, double size, double angle, double basex, double basey,
                double aspect);
