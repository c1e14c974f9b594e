// What a fifth play met: orders and presses that earlier tests would not have noticed going wrong.
