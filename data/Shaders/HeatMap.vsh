// Heat map, resolve pass: a full-screen quad given in clip coordinates, with the texture
// coordinates of the accumulated intensity image on unit 0.
#version 110

varying vec2 intensityCoord;

void main()
{
    intensityCoord = gl_MultiTexCoord0.st;
    gl_Position = gl_Vertex;
}
