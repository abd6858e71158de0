#include "colors.inc"
#declare color_H = rgb < .25,.50,.75 >;
#declare color_O = rgb < .50,.75,1.00 >;
#declare color_cell = rgb < .50,.50,.50 >;
#declare Wire =.100; // Wire thickness
#declare Surface = finish { ambient < 0.5 0.5 0.5 1 1 > phong 1 phong_size 10 }
background { color White }
camera { orthographic
         location < .00,.00,11.89 >
         look_at  < 0 0 0 >
         up y
         right -4/3*x
       }
light_source { <.00,.00,11.89> color White }
#declare molecule = union {
// Atom O
sphere{<.44818,.44070,-.03283>,.330
       texture { pigment { color color_O } finish { Surface } } }
// Atom H
sphere{<.44818,1.38611,-.19953>,.155
       texture { pigment { color color_H } finish { Surface } } }
// Atom H
sphere{<-.48182,.20435,.00885>,.155
       texture { pigment { color color_H } finish { Surface } } }
// Bond O-H
cylinder{ <.44818,.44070,-.03283>,
          <.44818,.91341,-.11618>, Wire
       texture { pigment { color color_O } finish { Surface } } }
cylinder{ <.44818,1.38611,-.19953>,
          <.44818,.91341,-.11618>, Wire
       texture { pigment { color color_H } finish { Surface } } }
// Bond O-H
cylinder{ <.44818,.44070,-.03283>,
          <-.01682,.32252,-.01199>, Wire
       texture { pigment { color color_O } finish { Surface } } }
cylinder{ <-.48182,.20435,.00885>,
          <-.01682,.32252,-.01199>, Wire
       texture { pigment { color color_H } finish { Surface } } }
// Cell 
cylinder{ <3.44818,-3.20832,-3.45112>,
          <3.44818,2.70053,-4.49301>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <3.44818,-3.20832,-3.45112>,
          <-3.55182,-3.20832,-3.45112>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <3.44818,-3.20832,-3.45112>,
          <3.44818,-3.20832,4.54888>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <-3.55182,2.70053,3.50699>,
          <-3.55182,-3.20832,4.54888>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <-3.55182,2.70053,3.50699>,
          <3.44818,2.70053,3.50699>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <-3.55182,2.70053,3.50699>,
          <-3.55182,2.70053,-4.49301>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <3.44818,2.70053,3.50699>,
          <3.44818,-3.20832,4.54888>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <3.44818,2.70053,3.50699>,
          <3.44818,2.70053,-4.49301>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <3.44818,-3.20832,4.54888>,
          <-3.55182,-3.20832,4.54888>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <-3.55182,-3.20832,-3.45112>,
          <-3.55182,-3.20832,4.54888>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <-3.55182,-3.20832,-3.45112>,
          <-3.55182,2.70053,-4.49301>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
cylinder{ <-3.55182,2.70053,-4.49301>,
          <3.44818,2.70053,-4.49301>, Wire
       texture { pigment { color color_cell } finish { Surface } } }
                          }
object { molecule
         translate <0.0, 0.0, 0.0>
         rotate    <0.0, 0.0, 0.0>
         scale     < .07143,.07143,.07143 >
       }
